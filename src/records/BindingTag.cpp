/*
 * Reads and writes the binding text that a control carries in a dynamic property, so any QObject
 * can be bound without a subclass.
 */
#include "records/BindingTag.h"

#include <QObject>
#include <QStringList>
#include <QVariant>

namespace zcps::records {

namespace {
constexpr const char* kTagProperty = "tag";
}

BindingTag BindingTag::parse(const QString& tag)
{
    // value() yields an empty string for a missing part, so "A004" and "A004::" parse alike; a
    // fourth part is dropped.
    const QStringList parts = tag.split(QLatin1Char(':'));
    return {parts.value(0).trimmed(), parts.value(1).trimmed(), parts.value(2).trimmed()};
}

BindingTag BindingTag::of(const QObject* control)
{
    return parse(textOf(control));
}

QString BindingTag::textOf(const QObject* control)
{
    return control ? control->property(kTagProperty).toString() : QString();
}

void BindingTag::set(QObject* control, const QString& tag)
{
    control->setProperty(kTagProperty, tag);
}

QString BindingTag::text() const
{
    return setId + QLatin1Char(':') + fieldName + QLatin1Char(':') + third;
}

} // namespace zcps::records
