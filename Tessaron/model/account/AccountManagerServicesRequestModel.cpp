/*
 * Passes the engine's callbacks for one request on as Qt signals, with their arguments unchanged.
 * The owner connects to the signals and then calls submit(); the engine later calls one of the
 * overrides, which emits the matching signal. The request travels with each signal so that the
 * receiver can tell which operation it answers.
 */
#include "AccountManagerServicesRequestModel.hpp"

AccountManagerServicesRequestModel::AccountManagerServicesRequestModel(
    const std::shared_ptr<tessaron::AccountManagerServicesRequest> &request, QObject *parent) :
    ::Listener<tessaron::AccountManagerServicesRequest, tessaron::AccountManagerServicesRequestListener>(request,
                                                                                                         parent) {
	mustBeInTessaronThread(getClassName());
}

AccountManagerServicesRequestModel::~AccountManagerServicesRequestModel() {
	mustBeInTessaronThread(QStringLiteral("~") + getClassName());
}

void AccountManagerServicesRequestModel::submit() {
	// Without a request nothing is submitted and no signal follows, so a caller waiting for an
	// outcome would get none.
	if (mMonitor) mMonitor->submit();
}

void AccountManagerServicesRequestModel::onRequestSuccessful(
    const std::shared_ptr<const tessaron::AccountManagerServicesRequest> &request, const std::string &data) {
	emit requestSuccessfull(request, data);
}

void AccountManagerServicesRequestModel::onRequestError(
    const std::shared_ptr<const tessaron::AccountManagerServicesRequest> &request,
    int statusCode,
    const std::string &errorMessage,
    const std::shared_ptr<const tessaron::Dictionary> &parameterErrors) {
	emit requestError(request, statusCode, errorMessage, parameterErrors);
}

void AccountManagerServicesRequestModel::onDevicesListFetched(
    const std::shared_ptr<const tessaron::AccountManagerServicesRequest> &request,
    const std::list<std::shared_ptr<tessaron::AccountDevice>> &devicesList) {
	emit devicesListFetched(request, devicesList);
}
