// The engine-thread side of a downloadable codec: loads the library a run installed.
#pragma once

#include <QObject>

#include "tool/AbstractObject.hpp"

class DownloadablePayloadTypeModel : public QObject, public AbstractObject {
	Q_OBJECT
public:
	explicit DownloadablePayloadTypeModel(QObject *parent = nullptr);
	~DownloadablePayloadTypeModel() override;

	// Loads the library at `filename` when it is the one the run recorded (ToolModel::loadCodecLibrary).
	void loadLibrary(const QString &filename);

	DECLARE_ABSTRACT_OBJECT(DownloadablePayloadTypeModel)

signals:
	void loaded(bool success);
};
