#pragma once

#include <QString>

namespace zcps::exchange {

// The template database "SendData/Data.mdb" of the program folder, from which summary packages,
// template libraries, update-data files and the paper export are made. It is only ever copied.
class TemplateDatabase
{
public:
    // The template's path, the folder and the file matched in any letter case; empty when absent.
    [[nodiscard]] static QString find(const QString& programFolder);
    [[nodiscard]] static QString find();

    // Replaces `target` with a fresh copy of the template. The copy is written beside the target
    // under a temporary name and renamed into place, so a failed copy leaves the old target as it
    // was. Throws db::DbError when there is no template ("template"), when the target is the
    // template itself ("same file"), or when the file system refuses ("copy").
    static void copyTo(const QString& target, const QString& programFolder);
    static void copyTo(const QString& target);
};

} // namespace zcps::exchange
