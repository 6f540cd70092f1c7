/*
 * Splits an id at its first "?" into picture and tint, and answers with a new
 * ImageAsyncImageResponse.
 */
#include "ImageProvider.hpp"

#include "ImageAsyncImageResponse.hpp"

#include <QColor>

const QString ImageProvider::ProviderId = QStringLiteral("internal");
const QString ImageProvider::TintKey = QStringLiteral("tint=");

QQuickImageResponse *ImageProvider::requestImageResponse(const QString &id, const QSize &requestedSize) {
	const qsizetype query = id.indexOf(QLatin1Char('?'));
	if (query < 0) return new ImageAsyncImageResponse(id, requestedSize);
	const QString tint = id.mid(query + 1);
	// "tint=FF0000" becomes "#FF0000"; a text that is no colour gives an invalid QColor, which
	// means no tint.
	const QColor color =
	    tint.startsWith(TintKey) ? QColor::fromString(QLatin1Char('#') + tint.mid(TintKey.size())) : QColor();
	return new ImageAsyncImageResponse(id.left(query), requestedSize, color);
}
