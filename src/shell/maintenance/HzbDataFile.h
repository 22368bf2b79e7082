#pragma once

namespace zcps {
class Session;
}

namespace zcps::shell {

// The unit-summary window's backup and restore of its database file: a copy written to a file the
// user names, and a file the user names put in the database's place.
class HzbDataFile
{
public:
    explicit HzbDataFile(Session& session) : m_session(session) {}

    void backup();
    void restore();

private:
    Session& m_session;
};

} // namespace zcps::shell
