// One slice of the codecs for a settings view: the rows whose family flag plus availability flag equal the
// filter type (Audio | NotDownloadable = 34, Video | NotDownloadable = 36, Video | Downloadable = 20). Each
// proxy has a list of its own. Created by QML.
#pragma once

#include <QSharedPointer>

#include "core/proxy/LimitProxy.hpp"
#include "tool/AbstractObject.hpp"

class PayloadTypeList;

class PayloadTypeProxy : public LimitProxy, public AbstractObject {
	Q_OBJECT
public:
	enum PayloadTypeProxyFiltering { All = 0, Audio = 2, Video = 4, Text = 8, Downloadable = 16, NotDownloadable = 32 };
	Q_ENUM(PayloadTypeProxyFiltering)

	explicit PayloadTypeProxy(QObject *parent = nullptr);
	~PayloadTypeProxy() override;
	Q_INVOKABLE void reload();

	DECLARE_ABSTRACT_OBJECT(PayloadTypeProxy)

private:
	class SortFilterList;
	QSharedPointer<PayloadTypeList> mPayloadTypeList;
};
