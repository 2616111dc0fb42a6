// The common headers plus the test framework, shared by every test executable.
#pragma once

#include "common.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

// Readable Qt values in failure messages, seen by every test alike.
#include "tests/support/qtprinters.h"
