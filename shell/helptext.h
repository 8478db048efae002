#pragma once

#include <QString>

// The text the pane shows at start and after "Readme".
QString helpText();
