#pragma once

// Icons of the compiled-in images that decode their picture only when it is first drawn.
//
// A QIcon made from an image file decodes the whole picture as it is made, so building the form
// decoded every image of every action, menu entry and selector item, most of them not shown in
// the first frame. Once installed, an icon made from one of the program's own images (":/name.png"
// or ".jpg", as the forms and the camera catalogue name them) reads only the picture's header
// until a pixmap is asked for; then it decodes the picture once, shares it with every other icon
// of the same file, and from there behaves exactly as Qt's own icon of that file.
// Other files (Qt's own images, files on disk) keep Qt's icon.
namespace lazyicon {

// Makes QIcon use the lazy icon for the program's own images. Call once before the first icon.
void install();

// How many pictures the lazy icons have decoded so far in this process: for the tests.
int decodedCount();

} // namespace lazyicon
