// SalesFixture.cpp - the tables and rows of the sales fixture, and the test login's connection.
#include "SalesFixture.h"

namespace haldentest {

void SalesTest::SetUp() {
    HaldenTest::SetUp();
    if (HasFatalFailure()) return;
    runSql(
        "create table customers (id int not null primary key, name varchar(30) null,"
        " city varchar(20) null, since datetime null);"
        "insert into customers values (1, 'Adams', 'Oslo', '2019-03-01');"
        "insert into customers values (2, 'O''Brien', 'Cork', \"Jan 5 2020 10:00\");"
        "insert into customers values (3, 'Baker', null, null)");
    runSql(
        "create table orders (id int not null primary key, custid int null, amount money null,"
        " orderdate datetime null, note varchar(40) null, code binary(2) null);"
        "insert into orders values (10, 1, 150, '2020-01-05 10:00:00', 'ABxyCz', 0x0A1B);"
        "insert into orders values (11, 1, 50, '20200106', 'abxyCz', 0x0000);"
        "insert into orders values (12, 2, 250.5, \"Jan 5 2020 10:00\", null, null);"
        "insert into orders values (13, 4, 75, \"Feb 1, 2020\", 'lost', 0x0A1C)");
    runSql(
        "create table order_details (orderid int not null, line smallint not null,"
        " qty smallint null, price numeric(10,2) null);"
        "insert into order_details values (10, 1, 2, 50.00);"
        "insert into order_details values (10, 2, 1, 50.00);"
        "insert into order_details values (12, 1, 5, 50.10)");
    runSql(
        "create view custorders as select c.name, o.id, o.amount from customers c, orders o"
        " where c.id *= o.custid");
    runSql(
        "create procedure getorders @custid int, @name varchar(30) as"
        " select o.id, o.amount, c.name from orders o, customers c"
        " where o.custid = c.id and (o.custid = @custid or c.name = @name) order by o.id");
    connection_ = connect();
    command_ = newCommand(connection_);
}

}  // namespace haldentest
