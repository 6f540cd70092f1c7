// The engine-thread side of one media player: opens, plays, pauses, seeks and stops a local file on the engine's
// player and reports every outcome as a signal, the end of the file included. Owned and replaced by its
// SoundPlayerCore; engine thread only.
#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include <tessaron/player.hh>

#include "model/listener/Listener.hpp"
#include "tool/AbstractObject.hpp"
#include "tool/TessaronEnums.hpp"

class SoundPlayerModel : public ::Listener<tessaron::Player, tessaron::PlayerListener>,
                         public tessaron::PlayerListener,
                         public AbstractObject {
	Q_OBJECT
public:
	explicit SoundPlayerModel(const std::shared_ptr<tessaron::Player> &player, QObject *parent = nullptr);
	~SoundPlayerModel() override;

	// True when `source` is open in the player (at once for the file already open).
	bool open(const QString &source);
	// Opens `source` when needed and plays it; from its beginning when `fromStart`.
	bool play(const QString &source, bool fromStart);
	void pause();
	// Closes the file; `force` is only passed on in stopped().
	void stop(bool force = false);
	void seek(const QString &source, int offset);
	int getPosition() const;
	int getDuration() const;
	bool hasVideo() const;
	void *createWindowId();
	void setWindowId(void *windowId);

	void onEofReached(const std::shared_ptr<tessaron::Player> &player) override;

	DECLARE_ABSTRACT_OBJECT(SoundPlayerModel)

signals:
	void open();
	void playing();
	void paused();
	void stopped(bool force);
	void positionChanged(int position);
	void durationChanged(int duration);
	void videoAvailabilityChanged(bool hasVideo);
	void errorChanged(QString error);
	void playbackStateChanged(TessaronEnums::PlaybackState playbackState);
	void eofReached(std::shared_ptr<tessaron::Player> player);

private:
	QString mOpenedSource;
};
