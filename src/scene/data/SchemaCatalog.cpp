#include "scene/data/SchemaCatalog.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace Tavrin {

namespace {

constexpr std::size_t kMaxChainLength = 64;

} // namespace

const SchemaTypeEntry *SchemaCatalog::entry(const QString &name) const
{
    for (const SchemaTypeEntry &type : types) {
        if (type.name == name) {
            return &type;
        }
    }
    return nullptr;
}

std::vector<AttributeDefinition> SchemaCatalog::resolvedSchema(const QString &typeName) const
{
    std::vector<const SchemaTypeEntry *> chain;
    const SchemaTypeEntry *current = entry(typeName);
    while (current) {
        chain.push_back(current);
        if (current->parent.isEmpty() || chain.size() >= kMaxChainLength) {
            break;
        }
        current = entry(current->parent);
    }

    std::vector<AttributeDefinition> result;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        result.insert(result.end(), (*it)->schema.begin(), (*it)->schema.end());
    }
    return result;
}

QString SchemaCatalog::toJson() const
{
    QJsonArray typeArray;
    for (const SchemaTypeEntry &type : types) {
        QJsonObject object;
        object.insert(QStringLiteral("name"), type.name);
        if (!type.parent.isEmpty()) {
            object.insert(QStringLiteral("parent"), type.parent);
        }
        if (!type.description.isEmpty()) {
            object.insert(QStringLiteral("description"), type.description);
        }
        if (!type.behaviour.isEmpty()) {
            object.insert(QStringLiteral("behaviour"), type.behaviour);
        }
        object.insert(QStringLiteral("schema"),
                      QJsonArray::fromVariantList(AttributeDefinition::toVariantList(type.schema)));
        typeArray.append(object);
    }
    QJsonObject root;
    root.insert(QStringLiteral("version"), 1);
    root.insert(QStringLiteral("types"), typeArray);
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
}

bool SchemaCatalog::saveToFile(const QString &path, QString *errorText) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (errorText) {
            *errorText = file.errorString();
        }
        return false;
    }
    const QByteArray bytes = toJson().toUtf8();
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        if (errorText) {
            *errorText = file.errorString();
        }
        file.cancelWriting();
        return false;
    }
    return true;
}

SchemaCatalog SchemaCatalog::loadFromFile(const QString &path, QString *errorText)
{
    SchemaCatalog catalog;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (errorText) {
            *errorText = file.errorString();
        }
        return catalog;
    }
    // Decoding first turns invalid UTF-8 into replacement characters instead of a parse error.
    const QByteArray text = QString::fromUtf8(file.readAll()).toUtf8();
    const QJsonObject root = QJsonDocument::fromJson(text).object();
    const QJsonArray typeArray = root.value(QStringLiteral("types")).toArray();
    catalog.types.reserve(typeArray.size());
    for (const QJsonValue &value : typeArray) {
        const QJsonObject object = value.toObject();
        SchemaTypeEntry type;
        type.name = object.value(QStringLiteral("name")).toString();
        type.parent = object.value(QStringLiteral("parent")).toString();
        type.description = object.value(QStringLiteral("description")).toString();
        type.behaviour = object.value(QStringLiteral("behaviour")).toString();
        type.schema = AttributeDefinition::fromVariantList(
            object.value(QStringLiteral("schema")).toArray().toVariantList());
        catalog.types.push_back(std::move(type));
    }
    return catalog;
}

} // namespace Tavrin
