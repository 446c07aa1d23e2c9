#include "progress/SteamScript.h"
