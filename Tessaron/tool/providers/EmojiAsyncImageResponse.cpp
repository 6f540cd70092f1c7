/*
 * Draws an emoji from the code points written in its id. The constructor passes drawEmoji to the
 * base class, which calls it when no resource file has that id; a null image sends the base on to
 * its file loading and fallback.
 */
#include "EmojiAsyncImageResponse.hpp"

#include <QFont>
#include <QPainter>
#include <QRegularExpression>

namespace {
// One to sixteen codes of up to six lowercase digits: "emojiSvgs/1f44d-1f3fd.svg" captures
// "1f44d-1f3fd".
const QRegularExpression EmojiPicture(QStringLiteral("^emojiSvgs/([0-9a-f]{1,6}(?:-[0-9a-f]{1,6}){0,15})\\.svg$"));
constexpr int DefaultSide = 64;
} // namespace

EmojiAsyncImageResponse::EmojiAsyncImageResponse(const QString &id, const QSize &requestedSize) :
    ImageAsyncImageResponse(
        id, requestedSize, QStringLiteral(":/data/emoji/"), QStringLiteral("[EmojiProvider]"), &drawEmoji) {}

QImage EmojiAsyncImageResponse::drawEmoji(const QString &id, const QSize &requestedSize) {
	const auto match = EmojiPicture.match(id);
	if (!match.hasMatch()) return QImage();
	QList<char32_t> codePoints;
	for (const auto &code : match.captured(1).split(QLatin1Char('-'))) {
		const uint point = code.toUInt(nullptr, 16);
		// Six digits can go past the last Unicode code point, and surrogates are no characters of
		// their own: one such code refuses the whole id.
		if (point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return QImage();
		codePoints.append(point);
	}
	// A lone symbol that also has a text form (©, ☺) is asked for in its emoji form.
	if (codePoints.size() == 1 && codePoints.first() < 0x1F000) codePoints.append(0xFE0F);
	const QString text = QString::fromUcs4(codePoints.constData(), codePoints.size());

	const int width = requestedSize.width() > 0 ? requestedSize.width() : DefaultSide;
	// A missing height follows the width, so a width of 32 alone gives 32 x 32.
	const int height = requestedSize.height() > 0 ? requestedSize.height() : width;
	QImage canvas(width, height, QImage::Format_ARGB32_Premultiplied);
	if (canvas.isNull()) return QImage();
	canvas.fill(Qt::transparent);
	QFont font(QStringLiteral("Noto Color Emoji"));
	// The font's glyphs fill about 1.25 times their pixel size (line height): this keeps the emoji inside.
	font.setPixelSize(qMax(1, qMin(width, height) * 4 / 5));
	QPainter painter(&canvas);
	painter.setRenderHint(QPainter::SmoothPixmapTransform);
	painter.setFont(font);
	painter.drawText(canvas.rect(), Qt::AlignCenter, text);
	return canvas;
}
