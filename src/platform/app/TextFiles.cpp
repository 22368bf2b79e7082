#include "app/TextFiles.h"

#include <QStringDecoder>

namespace zcps {

QString decodeText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder gb("GB18030");
    if (!gb.isValid())
        return text;
    return gb.decode(bytes);
}

} // namespace zcps
