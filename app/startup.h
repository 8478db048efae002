#pragma once

#include <QString>

struct AppState;

namespace startup {

// Points mydocs at the documents folder under `home` and makes sure the folder is there,
// logging one line. A folder that cannot be created is logged as a warning and the program
// goes on: only saving to the default paths will need another folder.
void prepareDocumentsFolder(AppState &state, const QString &home);

// Environment and toolkit attributes that must be set before the application object exists.
void prepareToolkit();

// Tells the toolkit not to set up OpenGL, which the window never uses, unless the user chose
// otherwise: true when it was told here. Before the application object exists.
bool leaveOpenGlUnloaded();
// Takes that back once the first window exists (the toolkit has read it then), so that programs
// started from this one, a viewer opened for a saved file, are not told the same.
void forgetOpenGlChoice();

} // namespace startup
