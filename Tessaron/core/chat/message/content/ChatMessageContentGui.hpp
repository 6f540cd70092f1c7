// The QML handle of one message content: shows its ChatMessageContentCore as `core`. A new handle is made at each
// request; QML owns it.
#pragma once

#include <QList>
#include <QObject>
#include <QSharedPointer>
#include <QVariantList>
#include <memory>

#include "ChatMessageContentCore.hpp"
#include "tool/AbstractObject.hpp"

class ChatMessageContentGui : public QObject, public AbstractObject {
	Q_OBJECT
	Q_PROPERTY(ChatMessageContentCore *core READ getCore CONSTANT)

public:
	explicit ChatMessageContentGui(QSharedPointer<ChatMessageContentCore> core);
	~ChatMessageContentGui() override;
	ChatMessageContentCore *getCore() const;
	QSharedPointer<ChatMessageContentCore> getSharedCore() const;
	// The engine-side contents of the handles of a list given by QML, in order; what is not a content is skipped.
	static QList<std::shared_ptr<ChatMessageContentModel>> contentModels(const QVariantList &handles);

	DECLARE_ABSTRACT_OBJECT(ChatMessageContentGui)

private:
	QSharedPointer<ChatMessageContentCore> mCore;
};
