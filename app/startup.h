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

} // namespace startup
