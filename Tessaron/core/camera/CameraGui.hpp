// The QML item that shows one video picture: the local camera preview, the video a call receives, that of one
// conference participant device or that of a media file a player plays. The item chooses the source, makes its
// renderer when the engine can show video (its pictures come through the item's frames, which the item gives the
// engine as the source's window id), repaints when the video frame clock says a new picture is due (together with
// the other items' new pictures), draws the picture clipped to a rounded rectangle of `radius` (none: 0), and reports
// whether a real renderer is in use. Without video (a player's file without pictures among them) it shows an empty
// placeholder and does not ask again. Once its call has ended it drops the last picture and reports not ready, so
// that its tile shows the placeholder.
#pragma once

#include <QMutex>
#include <QPointer>
#include <QQuickFramebufferObject>
#include <memory>

#include "CameraFrames.hpp"
#include "tool/AbstractObject.hpp"
#include "tool/TessaronEnums.hpp"

class CallGui;
class CallModel;
class ParticipantDeviceGui;
class ParticipantDeviceModel;
class SoundPlayerGui;
class SoundPlayerModel;

class CameraGui : public QQuickFramebufferObject, public AbstractObject {
	Q_OBJECT
	Q_MOC_INCLUDE("core/call/CallGui.hpp")
	Q_MOC_INCLUDE("core/participant/ParticipantDeviceGui.hpp")
	Q_MOC_INCLUDE("core/sound-player/SoundPlayerGui.hpp")
	Q_PROPERTY(CallGui *call READ getCallGui WRITE setCallGui NOTIFY callGuiChanged)
	Q_PROPERTY(ParticipantDeviceGui *participantDevice READ getParticipantDeviceGui WRITE setParticipantDeviceGui NOTIFY
	               participantDeviceGuiChanged)
	Q_PROPERTY(bool isPreview READ getIsPreview WRITE setIsPreview NOTIFY isPreviewChanged)
	Q_PROPERTY(bool isReady READ getIsReady WRITE setIsReady NOTIFY isReadyChanged)
	Q_PROPERTY(SoundPlayerGui *player READ getPlayerGui WRITE setPlayerGui NOTIFY playerGuiChanged)
	Q_PROPERTY(QString qmlName READ getQmlName WRITE setQmlName NOTIFY qmlNameChanged)
	Q_PROPERTY(qreal radius READ getRadius WRITE setRadius NOTIFY radiusChanged)

public:
	enum class WindowIdLocation { None = -1, CorePreview = 0, Call = 1, Device = 2, Player = 3, Core = 4 };

	explicit CameraGui(QQuickItem *parent = nullptr);
	~CameraGui() override;

	QQuickFramebufferObject::Renderer *createRenderer() const override;
	// An item given nothing to show shows the camera preview.
	void componentComplete() override;
	QString log() const override;

	CallGui *getCallGui() const;
	void setCallGui(CallGui *callGui);
	ParticipantDeviceGui *getParticipantDeviceGui() const;
	void setParticipantDeviceGui(ParticipantDeviceGui *deviceGui);
	bool getIsPreview() const;
	void setIsPreview(bool isPreview);
	bool getIsReady() const;
	void setIsReady(bool isReady);
	SoundPlayerGui *getPlayerGui() const;
	void setPlayerGui(SoundPlayerGui *playerGui);
	QString getQmlName() const;
	void setQmlName(const QString &name);
	qreal getRadius() const;
	void setRadius(qreal radius);
	WindowIdLocation getSourceLocation() const;
	// What the item's pictures come through: the sink its source is given as window id.
	tessaron::VideoSink *getSink() const;

	// The current source is given no renderer.
	Q_INVOKABLE void resetWindowId();

	DECLARE_ABSTRACT_OBJECT(CameraGui)

signals:
	void requestNewRenderer();
	void isReadyChanged(bool isReady);
	void callGuiChanged(CallGui *callGui);
	void isPreviewChanged(bool isPreview);
	void isReadyChanged();
	void participantDeviceGuiChanged(ParticipantDeviceGui *participantDeviceGui);
	void videoDefinitionChanged();
	void playerGuiChanged(SoundPlayerGui *playerGui);
	void qmlNameChanged();
	void radiusChanged();

private:
	void callStateChanged(TessaronEnums::CallState state);
	// The player's handle is gone: nothing is shown.
	void removePlayerGui();
	// The player built a new engine player: it gets the item's frames.
	void onPlayerRebuilt();
	void updateWindowIdLocation();
	void setWindowIdLocation(WindowIdLocation location);
	// GUI thread: the renderer the render thread made is published; the engine gets the item's frames.
	void refreshLastRenderer();
	// The current source is given the item's frames (a renderer is up) or nothing.
	void updateSDKRenderer(QQuickFramebufferObject::Renderer *renderer);
	// The call's and the device's models, taken in the GUI thread before any work is posted for them.
	std::shared_ptr<CallModel> callModel() const;
	std::shared_ptr<ParticipantDeviceModel> deviceModel() const;
	std::shared_ptr<SoundPlayerModel> playerModel() const;
	// The frames told of a new picture: the clock says when to repaint.
	void pictureCame();

	bool mIsPreview = false;
	bool mIsReady = false;
	qreal mRadius = 0;
	QPointer<CallGui> mCallGui;
	QPointer<ParticipantDeviceGui> mParticipantDeviceGui;
	QPointer<SoundPlayerGui> mPlayerGui;
	QQuickFramebufferObject::Renderer *mLastRenderer = nullptr;
	// What the engine hands pictures to; shared with the renderer and kept by the engine-thread steps that give
	// it away or take it back, so that it outlives the engine's last use.
	std::shared_ptr<CameraFrames> mFrames = std::make_shared<CameraFrames>();
	WindowIdLocation mWindowIdLocation = WindowIdLocation::None;
	QString mQmlName;

	// The renderer each item last made, from the render thread to the GUI thread.
	static QMap<const CameraGui *, QQuickFramebufferObject::Renderer *> gRenderers;
	static QMutex gRenderersLock;
	// The preview items alive: the camera preview goes off with the last of them.
	static int gPreviewItems;
};
