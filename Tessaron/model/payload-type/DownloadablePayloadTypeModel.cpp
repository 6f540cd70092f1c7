/*
 * Loads an installed codec library into the running process and lets the core look for plugins
 * again. Every path through loadLibrary() ends in one loaded() signal.
 */
#include "DownloadablePayloadTypeModel.hpp"

#include <QDebug>
#include <QLibrary>

#include <tessaron/core.hh>

#include "model/core/CoreModel.hpp"
#include "model/tool/ToolModel.hpp"

DownloadablePayloadTypeModel::DownloadablePayloadTypeModel(QObject *parent) : QObject(parent) {
	mustBeInTessaronThread(getClassName());
}

DownloadablePayloadTypeModel::~DownloadablePayloadTypeModel() {
	mustBeInTessaronThread(QStringLiteral("~") + getClassName());
}

void DownloadablePayloadTypeModel::loadLibrary(const QString &filename) {
	mustBeInTessaronThread(log().arg(QStringLiteral("void DownloadablePayloadTypeModel::loadLibrary(QString)")));
	qInfo().noquote() << log().arg(QStringLiteral("Loading library:")) << filename;
	// isLibrary() looks at the file name only: on Linux "x.so" passes while "x.so.in" does not.
	if (!QLibrary::isLibrary(filename)) {
		// An update waits beside the library in use under ".in" and takes its place at the next start.
		qInfo().noquote() << log().arg(QStringLiteral("Not loaded now, installed for the next start:")) << filename;
		// False here means not usable in this run; the signal does not tell it apart from a failed
		// load.
		emit loaded(false);
		return;
	}
	const bool success = ToolModel::loadCodecLibrary(filename);
	auto model = CoreModel::getInstance();
	// Without a core there is nothing to refresh, and loaded() still reports success if the
	// library itself was loaded.
	if (auto core = success && model ? model->getCore() : nullptr) core->reloadTsPlugins("");
	qInfo().noquote() << log().arg(success ? QStringLiteral("Successfully loaded library:")
	                                       : QStringLiteral("Failed loading library:"))
	                  << filename;
	emit loaded(success);
}
