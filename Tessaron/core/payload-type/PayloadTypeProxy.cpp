/*
 * Narrows a codec list of its own to one family and one availability. The inner stage filters the
 * rows and keeps their order, LimitProxy limits what is shown, and reload() asks the list for a
 * rebuild.
 */
#include "PayloadTypeProxy.hpp"

#include "PayloadTypeCore.hpp"
#include "PayloadTypeList.hpp"

class PayloadTypeProxy::SortFilterList : public SortFilterProxy {
public:
	explicit SortFilterList(QAbstractItemModel *list) : SortFilterProxy(list) {}

	bool filterAcceptsRow(int sourceRow, const QModelIndex &) const override {
		auto codec = getItemAtSource<PayloadTypeList, PayloadTypeCore>(sourceRow);
		if (!codec) return false;
		int flags = 0;
		switch (codec->getFamily()) {
			case PayloadTypeCore::Family::Audio:
				flags = Audio;
				break;
			case PayloadTypeCore::Family::Video:
				flags = Video;
				break;
			case PayloadTypeCore::Family::Text:
				flags = Text;
				break;
		}
		flags += codec->isDownloadable() ? Downloadable : NotDownloadable;
		// The sum has to equal the filter type, it is not a bit test: an engine text codec gives 8
		// + 32 = 40 and passes for 40 alone.
		return flags == mFilterType;
	}
	// The rows keep the engine's order.
	bool lessThan(const QModelIndex &left, const QModelIndex &right) const override {
		return left.row() < right.row();
	}
};

PayloadTypeProxy::PayloadTypeProxy(QObject *parent) : LimitProxy(parent) {
	mPayloadTypeList = PayloadTypeList::create();
	auto stage = new SortFilterList(mPayloadTypeList.get());
	stage->setParent(this);
	setSourceModels(stage);
}

PayloadTypeProxy::~PayloadTypeProxy() = default;

void PayloadTypeProxy::reload() {
	emit mPayloadTypeList->lUpdate();
}
