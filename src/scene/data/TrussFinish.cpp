#include "scene/data/TrussFinish.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace Tavrin {

QList<TrussFinish::Finish> TrussFinish::parse(const QString &json)
{
    QList<Finish> finishes;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8());
    if (!document.isArray()) {
        return finishes;
    }
    for (const QJsonValue &element : document.array()) {
        // A non-object reads as an empty object and so has no name.
        const QJsonObject object = element.toObject();
        const QString name = object.value(QLatin1String("name")).toString().trimmed();
        if (name.isEmpty()) {
            continue;
        }
        finishes.append(Finish{name, object.value(QLatin1String("model")).toString(),
                               object.value(QLatin1String("partNumber")).toString(),
                               object.value(QLatin1String("itemCode")).toString()});
    }
    return finishes;
}

QVariantMap TrussFinish::derivedValues(const QString &finishesJson, const QString &chosenName)
{
    QVariantMap values;
    const QList<Finish> finishes = parse(finishesJson);
    if (finishes.isEmpty()) {
        return values;
    }
    const Finish &first = finishes.first();
    const Finish *chosen = &first;
    const QString wanted = chosenName.trimmed();
    for (const Finish &finish : finishes) {
        if (finish.name.compare(wanted, Qt::CaseInsensitive) == 0) {
            chosen = &finish;
            break;
        }
    }
    const auto put = [&values](const char *key, const QString &own, const QString &fallback) {
        const QString value = own.isEmpty() ? fallback : own;
        if (!value.isEmpty()) {
            values.insert(QLatin1String(key), value);
        }
    };
    put("model", chosen->model, first.model);
    put("partNumber", chosen->partNumber, first.partNumber);
    put("itemCode", chosen->itemCode, first.itemCode);
    return values;
}

} // namespace Tavrin
