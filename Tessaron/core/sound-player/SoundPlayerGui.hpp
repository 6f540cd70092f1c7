// The QML handle of a media player: QML makes one per view that plays files; it holds its SoundPlayerCore and
// relays five of its signals.
#pragma once

#include <QObject>
#include <QSharedPointer>

#include "SoundPlayerCore.hpp"
#include "tool/AbstractObject.hpp"

class SoundPlayerGui : public QObject, public AbstractObject {
	Q_OBJECT
	Q_PROPERTY(SoundPlayerCore *core READ getCore CONSTANT)
	Q_PROPERTY(QString source READ getSource WRITE setSource NOTIFY sourceChanged)

public:
	explicit SoundPlayerGui(QObject *parent = nullptr);
	explicit SoundPlayerGui(QSharedPointer<SoundPlayerCore> core);
	~SoundPlayerGui() override;
	SoundPlayerCore *getCore() const;
	QString getSource() const;
	void setSource(const QString &source);

	DECLARE_ABSTRACT_OBJECT(SoundPlayerGui)

signals:
	void sourceChanged();
	void stopped();
	void positionChanged();
	void errorChanged(QString error);
	void eofReached();

private:
	void relay();
	QSharedPointer<SoundPlayerCore> mCore;
};
