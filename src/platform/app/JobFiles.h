#pragma once

#include <QString>

namespace zcps {

// A job's temporary files carry the id of the process that made them in their names. Each job
// removes its own when it ends; what a killed job left is removed at a later start, and only once
// no running process has that id, so a program that still works is never robbed of its files.

// A template for QTemporaryDir: a folder of the job under the system's temporary folder.
// job: a short ASCII word naming the job ("receive", "send").
[[nodiscard]] QString jobFolderTemplate(const QString& job);

// A template for QTemporaryFile: a file beside target, renamed over it once complete.
[[nodiscard]] QString jobFileTemplate(const QString& target);

// A unique file name beside target, hidden, for jobs that create the file themselves.
[[nodiscard]] QString jobFileBeside(const QString& target);

// Removes the job folders and job files of processes that no longer run: under the system's
// temporary folder, in programFolder and in its Backup folder. Returns how many it removed.
int sweepStaleJobFiles(const QString& programFolder);

} // namespace zcps
