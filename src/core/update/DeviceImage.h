#pragma once
#include <QString>

// The first half of "Update Device": the compile rule of the type and the bank-file writer,
// run one after the other on the project folder.
namespace DeviceImage {

// Empty when the bank files of the type were compiled and written (a type without compile
// rule writes none); otherwise the message that says why the update must not go on: the
// compile stopped on a faulty row, or a bank file could not be written (handing the older
// images to the updater would write a stale device image).
QString compileAndWrite(int type, const QString &projectFolder);

} // namespace DeviceImage
