/*
 * Formats with six significant digits and a decimal point whatever the locale: 0.1 + 0.2 gives
 * "0.3".
 */
#include "story/StoryLog.h"

#include <iomanip>
#include <locale>
#include <sstream>

namespace veyra {

std::string LogNumber(double value) {
    if (value == 0) return "0";  // no "-0"
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << std::setprecision(6) << value;
    return out.str();
}

}  // namespace veyra
