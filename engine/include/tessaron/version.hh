/*
 * Defines the version as a string literal, which joins adjacent literals.
 */
#pragma once

#define TESSARON_VERSION "0.1.0"
