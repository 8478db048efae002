/*
 * Joins the fixed help paragraphs with the two addresses from links.h into one string, built anew
 * on each call.
 */
#include "shell/helptext.h"

#include "shell/links.h"

QString helpText() {
    // The compiler joins adjacent literals without a separator, so a piece that runs on needs its
    // trailing space and only \n starts a new line. MainWindow::showText sets plain text, so
    // <Create XML from Exif> appears with its brackets; as rich text it would be read as a tag.
    return QStringLiteral(
               "The general workflow is:\n\n"
               "Copy your image files from the aircraft to the computer in a folder (not a Cloud!). "
               "You can use original DJI JPG or DNG files.\n"
               "Do not use post-processed image files with Adobe Lightroom or Photomatix Pro. "
               "The XMP entries could be deleted.\n"
               "The filename is encoded with ISO-8859-1, not utf-8. Be careful with umlauts. "
               "I use exiv2 to read EXIF and XMP.\n"
               "Use the <Create XML from Exif> button to select the image folder. "
               "DJI* or PANO* must be included in the image name.\n"
               "The orbisk extracts yaw and pitch positions from the original DJI image files "
               "and creates an xml file.\n"
               "This xml file is used in PTGui, Autopano Giga and Hugin to merge the images.\n"
               "For information on creating Zenith shots, please watch my videos on YouTube ") +
           QLatin1String(links::videoChannel) + QStringLiteral("\nFor more information visit ") +
           QLatin1String(links::programPage) + QStringLiteral("\n\nHappy Stitching!\n\n");
}
