#include "app/VellIOSHelper.h"
