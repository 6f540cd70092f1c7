/*
 * Builds the codec rows in the engine thread and shows them in the GUI thread. Each lUpdate()
 * starts a rebuild that loads the installed codecs, makes one core per codec and passes the
 * finished list back, where it replaces all rows at once. setSelf() asks for the first rebuild;
 * later ones follow a configuring status of the engine or a call such as
 * PayloadTypeProxy::reload().
 */
#include "PayloadTypeList.hpp"

#include <QJSEngine>

#include <tessaron/core.hh>
#include <tessaron/payload-type.hh>

#include "DownloadablePayloadTypeCore.hpp"
#include "PayloadTypeCore.hpp"
#include "PayloadTypeGui.hpp"
#include "core/App.hpp"
#include "core/utils/AppUtils.hpp"
#include "model/core/CoreModel.hpp"
#include "model/tool/ToolModel.hpp"
#include "tool/Utils.hpp"
#include "tool/thread/DeferredDeletion.hpp"

QSharedPointer<PayloadTypeList> PayloadTypeList::create() {
	QSharedPointer<PayloadTypeList> list(new PayloadTypeList(nullptr), &deferDeletion);
	list->moveToThread(App::getInstance()->thread());
	list->setSelf(list);
	return list;
}

PayloadTypeList::PayloadTypeList(QObject *parent) : ListProxy(parent) {
	mustBeInMainThread(getClassName());
	QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
}

PayloadTypeList::~PayloadTypeList() {
	mustBeInMainThread(QStringLiteral("~") + getClassName());
}

void PayloadTypeList::setSelf(QSharedPointer<PayloadTypeList> me) {
	mModelConnection = SafeConnection<PayloadTypeList, CoreModel>::create(me, CoreModel::getInstance());
	mModelConnection->makeConnectToCore(&PayloadTypeList::lUpdate, [this]() {
		mModelConnection->invokeToModel([this]() {
			mustBeInTessaronThread(log().arg(QStringLiteral("rebuild")));
			// A codec installed since the last rebuild becomes one of the engine's first.
			ToolModel::loadDownloadedCodecs();
			QList<QSharedPointer<PayloadTypeCore>> codecs;
			// Without an engine core the collected list stays empty, and the reset below then
			// clears the rows.
			if (auto core = CoreModel::getInstance()->getCore()) {
				using Family = PayloadTypeCore::Family;
				for (const auto &codec : core->getAudioPayloadTypes())
					codecs.append(PayloadTypeCore::create(Family::Audio, codec));
				const auto video = core->getVideoPayloadTypes();
				for (const auto &codec : video)
					codecs.append(PayloadTypeCore::create(Family::Video, codec));
				// A downloadable codec is offered while the engine has none of its kind.
				for (const auto &codec : AppUtils::getDownloadableVideoPayloadTypes())
					if (std::none_of(video.begin(), video.end(), [&codec](const auto &installed) {
						    // The whole mime type is compared, case included: if the engine's
						    // video codecs already hold "H264", a downloadable "H264" is left out.
						    return Utils::coreStringToAppString(installed->getMimeType()) == codec->getMimeType();
					    }))
						codecs.append(codec);
				for (const auto &codec : core->getTextPayloadTypes())
					codecs.append(PayloadTypeCore::create(Family::Text, codec));
			}
			mModelConnection->invokeToCore([this, codecs]() { resetData<PayloadTypeCore>(codecs); });
		});
	});
	mModelConnection->makeConnectToModel(
	    &CoreModel::configuringStatus,
	    [this](const std::shared_ptr<tessaron::Core> &, tessaron::ConfiguringState state, const std::string &) {
		    if (int(state) == 0) mModelConnection->invokeToCore([this]() { emit lUpdate(); });
	    });
	// Comes last because the connection to lUpdate() made above has to exist before the signal can
	// start the first fill.
	emit lUpdate();
}

QVariant PayloadTypeList::data(const QModelIndex &index, int role) const {
	// An index of a proxy over this list is refused: its row counts in the proxy's order and could
	// name another codec here.
	if (!isValidRow(index, role) || index.model() != this) return QVariant();
	return handleAt<PayloadTypeGui, PayloadTypeCore>(index.row());
}
