// Umbrella header of the engine interface.
#pragma once

#include "account.hh"
#include "address.hh"
#include "auth-info.hh"
#include "call.hh"
#include "chat.hh"
#include "conference.hh"
#include "config.hh"
#include "core.hh"
#include "dial-plan.hh"
#include "enums.hh"
#include "factory.hh"
#include "logging.hh"
#include "misc.hh"
#include "object.hh"
#include "version.hh"
