#pragma once

#include <QString>

namespace roadworks {

// Where the file dialogs start: never the folder the program was started
// in, which a dialog falls back to when it is given a folder that is not there.

// The user's documents folder, else (where there is none) the home folder.
QString documentsFolder();

// The folder that `file` is in, when it names one that is there; else the
// documents folder.
QString folderBeside(const QString &file);

// Where an export (a PDF, a workbook) is offered: where the last one went,
// from any window, since the program started; before the first, `first`
// (the folder of the job's file) when it is there, else the documents folder.
QString exportFolder(const QString &first);
// After an export was written to `file`.
void rememberExport(const QString &file);

// A name (a job's, a section's label) as a file in the folder a dialog
// offers may be called: no path in it, so that a name from a file cannot
// steer a save elsewhere. \ / : * ? " < > | and control characters each
// become _, and the dots and spaces at either end, which Windows drops or
// which hide the file, go; `fallback` where nothing is left.
QString fileNameOf(QString name, const QString &fallback);

} // namespace roadworks
