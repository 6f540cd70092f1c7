// Image provider "avatar": contact and account pictures stored in the avatars folder, addressed by file name, each
// decoded at the size it is drawn at (a photo of several megapixels would otherwise stay whole in Qt's picture cache).
#pragma once

#include <QQuickImageProvider>

class AvatarProvider : public QQuickImageProvider {
public:
	// avatarsPath: the avatars folder, ending with a separator.
	explicit AvatarProvider(const QString &avatarsPath);
	QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

	static const QString ProviderId;

private:
	QString mAvatarsPath;
};
