/*
 * Passes a source and five signals between QML and a SoundPlayerCore; both constructors end in
 * relay(), and with a null core the source reads as empty and writes are ignored.
 */
#include "SoundPlayerGui.hpp"

#include <QJSEngine>

#include "core/App.hpp"

SoundPlayerGui::SoundPlayerGui(QObject *parent) : QObject(parent) {
	mustBeInMainThread(getClassName());
	mCore = SoundPlayerCore::create();
	relay();
}

SoundPlayerGui::SoundPlayerGui(QSharedPointer<SoundPlayerCore> core) : QObject(nullptr), mCore(std::move(core)) {
	// The QML engine owns this wrapper and may collect it, which releases just its share of the
	// core.
	QJSEngine::setObjectOwnership(this, QJSEngine::JavaScriptOwnership);
	// A QObject has to be pushed to another thread by the one it lives in, so this happens here,
	// in the constructor.
	if (isInTessaronThread()) moveToThread(App::getInstance()->thread());
	relay();
}

SoundPlayerGui::~SoundPlayerGui() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
}

void SoundPlayerGui::relay() {
	if (!mCore) return;
	connect(mCore.get(), &SoundPlayerCore::sourceChanged, this, &SoundPlayerGui::sourceChanged);
	connect(mCore.get(), &SoundPlayerCore::stopped, this, &SoundPlayerGui::stopped);
	connect(mCore.get(), &SoundPlayerCore::positionChanged, this, &SoundPlayerGui::positionChanged);
	connect(mCore.get(), &SoundPlayerCore::errorChanged, this, &SoundPlayerGui::errorChanged);
	connect(mCore.get(), &SoundPlayerCore::eofReached, this, &SoundPlayerGui::eofReached);
}

SoundPlayerCore *SoundPlayerGui::getCore() const {
	return mCore.get();
}

QString SoundPlayerGui::getSource() const {
	return mCore ? mCore->getSource() : QString();
}

void SoundPlayerGui::setSource(const QString &source) {
	if (mCore) mCore->setSource(source);
}
