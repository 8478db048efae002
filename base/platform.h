#pragma once

#include <QString>

// What the running system says about itself, in the forms the window title, the status bar
// and the XML comment show.
namespace platform {

// "Windows", "Darwin" on macOS, the kernel's name elsewhere ("Linux").
QString osName();
QString hostName();
// "64bit" or "32bit": the pointer width of this program.
QString pointerWidthText();
// Name and version of the runtime the program runs on: "Qt" and "5.15.8 64bit".
QString runtimeName();
QString runtimeVersionText();
// QT_VERSION_STR of the Qt the program was built with.
QString toolkitVersionText();

} // namespace platform
