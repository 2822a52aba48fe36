#include "storage/DataAsset.h"

#include <QCryptographicHash>
#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace Tavrin {

QIcon DataAsset::icon() const
{
    constexpr int edge = 256;
    QPixmap pixmap(edge, edge);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        QFont font = painter.font();
        font.setWeight(QFont::Bold);
        font.setPixelSize(64);
        painter.setFont(font);
        painter.setPen(QColor(60, 150, 170));
        const QString text =
            format == QLatin1String("binary") ? QStringLiteral("DATA") : format.toUpper();
        painter.drawText(QRect(0, 0, edge, edge), Qt::AlignCenter, text);
    }
    return QIcon(pixmap);
}

QString DataAsset::formatForSuffix(const QString &suffix)
{
    const QString s = suffix.toLower();
    if (s == QLatin1String("json") || s == QLatin1String("geojson")) {
        return QStringLiteral("json");
    }
    if (s == QLatin1String("yaml") || s == QLatin1String("yml")) {
        return QStringLiteral("yaml");
    }
    if (s == QLatin1String("csv")) {
        return QStringLiteral("csv");
    }
    if (s == QLatin1String("tsv") || s == QLatin1String("tab")) {
        return QStringLiteral("tsv");
    }
    if (s == QLatin1String("xml")) {
        return QStringLiteral("xml");
    }
    if (s == QLatin1String("txt")) {
        return QStringLiteral("text");
    }
    return QStringLiteral("binary");
}

QString DataAsset::mimeForFormat(const QString &format)
{
    if (format == QLatin1String("json")) {
        return QStringLiteral("application/json");
    }
    if (format == QLatin1String("yaml")) {
        return QStringLiteral("application/yaml");
    }
    if (format == QLatin1String("text")) {
        return QStringLiteral("text/plain");
    }
    if (format == QLatin1String("csv")) {
        return QStringLiteral("text/csv");
    }
    if (format == QLatin1String("tsv")) {
        return QStringLiteral("text/tab-separated-values");
    }
    if (format == QLatin1String("xml")) {
        return QStringLiteral("application/xml");
    }
    return QStringLiteral("application/octet-stream");
}

QStringList DataAsset::fileSuffixes()
{
    return {QStringLiteral("csv"), QStringLiteral("tsv"),  QStringLiteral("json"),
            QStringLiteral("xml"), QStringLiteral("yaml"), QStringLiteral("yml")};
}

QString DataAsset::checksumOf(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

} // namespace Tavrin
