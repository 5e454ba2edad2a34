// SalesFixture.h - a small sales database built by the server's own DDL for the tests of the
// dialect, the catalog and the procedures: customers, orders and their lines (a customer without
// orders, an order without a customer), a view and a procedure, all owned by dbo.
#pragma once

#include "HaldenFixture.h"

namespace haldentest {

class SalesTest : public HaldenTest {
  protected:
    void SetUp() override;

    HalConnection* connection_ = nullptr;
    HalCommand* command_ = nullptr;
};

}  // namespace haldentest
