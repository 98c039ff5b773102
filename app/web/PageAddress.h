// PageAddress: the game's flags from the query of the page's address, for links that start a
// level or a demonstration: "?autoplay" (or "?autoplay=platform"), "?level=2", "?language=German", "?no-ads", combined
// with "&". Only these are read; any other name, or a bad value, is refused with a message naming
// it, as a bad flag is on the command line.
#pragma once

#include <string>

#include "app/Options.h"

namespace app::web {

// `query` is location.search, with or without its leading "?"; "" gives the default options.
Options OptionsFromPageAddress(const std::string& query);

}  // namespace app::web
