#include "scene/data/ProjectInfo.h"

#include "core/Document.h"

#include <memory>

namespace Tavrin {

namespace {

const QString kCustomPrefix = QStringLiteral("project.");

QString baseKeyOf(const QString &token)
{
    const qsizetype bar = token.indexOf(QLatin1Char('|'));
    return (bar < 0 ? token : token.left(bar)).trimmed();
}

// The custom field name a base key names, or a null string when it names none.
QString customNameOf(const QString &baseKey)
{
    if (!baseKey.startsWith(kCustomPrefix)) {
        return QString();
    }
    return baseKey.mid(kCustomPrefix.size());
}

} // namespace

ProjectInfo::ProjectInfo()
{
    addAttribute(&m_projectName, QStringLiteral("ProjectName"));
    addAttribute(&m_client, QStringLiteral("Client"));
    addAttribute(&m_venue, QStringLiteral("Venue"));
    addAttribute(&m_drawnBy, QStringLiteral("DrawnBy"));
    addAttribute(&m_checkedBy, QStringLiteral("CheckedBy"));
    addAttribute(&m_company, QStringLiteral("Company"));
    addAttribute(&m_revision, QStringLiteral("Revision"));
    addAttribute(&m_customFieldNames, QStringLiteral("CustomFieldNames"));
    addAttribute(&m_customFieldValues, QStringLiteral("CustomFieldValues"));
    addAttribute(&m_defaultTitleBlockLayout, QStringLiteral("DefaultTitleBlockLayout"));
    addAttribute(&m_logoAssetId, QStringLiteral("LogoAssetId"));
    addAttribute(&m_logoAspect, QStringLiteral("LogoAspect"));
    addAttribute(&m_displayUnit, QStringLiteral("DisplayUnit"));
    label().setValue(QStringLiteral("Project Info"));
    m_displayUnit.setValue(-1);
}

ProjectInfo::~ProjectInfo() = default;

QString ProjectInfo::typeName() const
{
    return QStringLiteral("ProjectInfo");
}

ProjectInfo *ProjectInfo::findOrCreate(Document *document)
{
    if (!document) {
        return nullptr;
    }
    for (const auto &owned : document->objects()) {
        if (owned->typeName() == QLatin1String("ProjectInfo")) {
            if (auto *info = qobject_cast<ProjectInfo *>(owned.get())) {
                return info;
            }
        }
    }
    return static_cast<ProjectInfo *>(document->addObject(std::make_unique<ProjectInfo>()));
}

QList<ProjectInfo::Field> ProjectInfo::customFields() const
{
    const std::vector<QString> &names = m_customFieldNames.value();
    const std::vector<QString> &values = m_customFieldValues.value();
    QList<Field> fields;
    fields.reserve(qsizetype(names.size()));
    for (size_t i = 0; i < names.size(); ++i) {
        fields.append({names[i], i < values.size() ? values[i] : QString()});
    }
    return fields;
}

void ProjectInfo::setCustomFields(const QList<Field> &fields)
{
    std::vector<QString> names;
    std::vector<QString> values;
    for (const Field &field : fields) {
        const QString name = field.first.trimmed();
        if (name.isEmpty()) {
            continue;
        }
        names.push_back(name);
        values.push_back(field.second);
    }
    m_customFieldNames.setValue(names);
    m_customFieldValues.setValue(values);
}

AttributeString *ProjectInfo::fixedField(const QString &baseKey) const
{
    auto *self = const_cast<ProjectInfo *>(this);
    static const QString keys[] = {
        QStringLiteral("revision"),        QStringLiteral("project.name"),
        QStringLiteral("project.client"),  QStringLiteral("project.venue"),
        QStringLiteral("project.drawnBy"), QStringLiteral("project.checkedBy"),
        QStringLiteral("project.company"),
    };
    AttributeString *fields[] = {&self->m_revision, &self->m_projectName, &self->m_client,
                                 &self->m_venue,    &self->m_drawnBy,     &self->m_checkedBy,
                                 &self->m_company};
    for (int i = 0; i < 7; ++i) {
        if (baseKey == keys[i]) {
            return fields[i];
        }
    }
    return nullptr;
}

QString ProjectInfo::valueForToken(const QString &token) const
{
    const QString key = baseKeyOf(token);
    if (const AttributeString *fixed = fixedField(key)) {
        return fixed->value();
    }
    const QString name = customNameOf(key);
    if (name.isNull()) {
        return QString();
    }
    for (const Field &field : customFields()) {
        if (field.first.compare(name, Qt::CaseInsensitive) == 0) {
            return field.second;
        }
    }
    return QString();
}

void ProjectInfo::setValueForToken(const QString &token, const QString &value)
{
    const QString key = baseKeyOf(token);
    if (AttributeString *fixed = fixedField(key)) {
        fixed->setValue(value);
        return;
    }
    const QString name = customNameOf(key);
    if (name.isNull()) {
        return;
    }
    QList<Field> fields = customFields();
    bool found = false;
    for (Field &field : fields) {
        if (field.first.compare(name, Qt::CaseInsensitive) == 0) {
            field.second = value;
            found = true;
            break;
        }
    }
    if (!found) {
        fields.append({name, value});
    }
    setCustomFields(fields);
}

} // namespace Tavrin
