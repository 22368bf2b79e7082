#pragma once

#include <optional>
#include <QString>

class QWidget;

namespace zcps {
class Session;
}

namespace zcps::records {

struct PickedCode
{
    QString code;
    QString description;
};

// Lets the user pick a lowest-level code of a code set in the code picker; nullopt when the picker
// was closed without a choice. The editors' one way to the picker.
[[nodiscard]] std::optional<PickedCode> pickCode(Session& session, const QString& codeSet, QWidget* parent);

} // namespace zcps::records
