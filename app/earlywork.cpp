#include "app/earlywork.h"

#ifdef ORBISK_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace earlywork {

FontConfiguration::FontConfiguration() {
#ifdef ORBISK_HAVE_FONTCONFIG
    // fontconfig loads its configuration once per process, under its own atomic guard.
    m_reader = std::thread([] { FcInit(); });
#endif
}

FontConfiguration::~FontConfiguration() {
    join();
}

void FontConfiguration::join() {
    if (m_reader.joinable())
        m_reader.join();
}

} // namespace earlywork
