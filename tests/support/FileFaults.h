#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <sys/resource.h>

namespace zcps::test {

// Makes this process's file writes fail past `bytes` per file, as on a full disk, while it lives.
class DiskFullAfter
{
public:
    explicit DiskFullAfter(rlim_t bytes);
    ~DiskFullAfter();
    DiskFullAfter(const DiskFullAfter&) = delete;
    DiskFullAfter& operator=(const DiskFullAfter&) = delete;

private:
    rlimit m_old{};
};

// Files no export may replace: the program folder's database, login file, exchange template and
// summary forms (each made with recognisable bytes where missing), and a named pipe in place of a
// device.
[[nodiscard]] QStringList ownFilesAndADevice();
// Input files no program may read whole, made at path: "device", a link to /dev/zero (endless);
// "huge", a sparse file of the given size (nothing is written, so it is made at once).
enum class EndlessInput
{
    Device,
    Huge
};
void makeEndlessInput(const QString& path, EndlessInput kind, qint64 hugeSize = qint64(16) << 30);

// The file's bytes; "<missing>" when it cannot be read.
[[nodiscard]] QByteArray fileBytes(const QString& path);

} // namespace zcps::test
