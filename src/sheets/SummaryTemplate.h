#pragma once

#include "sheets/SummarySide.h"

#include <QByteArray>
#include <QString>

namespace zcps::sheets {

// The summary templates we ship: one form per side, its tables carrying the side's markers.
// resources/ holds the generated files; tools/make-summary-template writes them again.
class SummaryTemplate
{
public:
    [[nodiscard]] static QByteArray build(const SummarySide& side);
    // Writes side.variantFile into the folder; throws docx::DocxError.
    static void write(const SummarySide& side, const QString& folder);
};

} // namespace zcps::sheets
