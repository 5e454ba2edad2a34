-- sales.sql - the sample database "sales": customers, their orders and the orders' lines, with
-- every datatype the client reads, nulls, long text and an image, a view, a procedure and the
-- grants that let every user of the database report on them. Run as sa by scripts/make-sample;
-- batches end at lines holding "go".

create table customers (
    id int not null primary key,
    name varchar(40) not null,
    code char(6) null,
    city varchar(30) null,
    since smalldatetime null,
    credit smallmoney null,
    vip bit not null default 0,
    notes text null
)
go

create table orders (
    id int not null primary key,
    custid int not null references customers (id),
    orderdate datetime not null,
    shipped datetime null,
    amount money null,
    discount real null,
    weight float null,
    priority tinyint null,
    lines smallint null,
    tracking bigint null,
    serial unsigned bigint null,
    tax numeric(10,2) null,
    rate decimal(6,4) null,
    barcode binary(4) null,
    token varbinary(16) null,
    scan image null
)
go

create table order_details (
    orderid int not null references orders (id),
    line smallint not null,
    product varchar(40) not null,
    qty int not null,
    price numeric(10,2) not null,
    primary key (orderid, line)
)
go

insert into customers values (1, 'Adams Hardware', 'ADM001', 'Oslo', "Mar 1, 2019", 5000.00, 1,
    'Long-standing customer. ' + replicate('Pays on time, orders in spring and autumn. ', 200));
insert into customers values (2, 'O''Brien & Sons', 'OBR002', 'Cork', "Jan 5 2020 10:00", 1250.50, 0,
    'Prefers delivery before noon.');
insert into customers values (3, 'Baker Supplies', 'BAK003', null, null, null, 0, null);
insert into customers values (4, 'Grüner Markt', 'GRU004', 'Köln', "Jul 14 2021 08:30", 300.00, 0,
    'Neuer Kunde.')
go

insert into orders values (10, 1, "Jan 5 2020 10:00:00", "Jan 7 2020 16:45:00", 150.00, 0.05, 12.5,
    1, 2, 9000000001, 9000000000000000001, 28.50, 0.1900, 0x0A1B2C3D, 0x00FF10,
    0x89504E470D0A1A0A0000000D49484452000000010000000108060000001F15C4890000000D4944415478DA636460F85F0F0002870180EB47BA920000000049454E44AE426082);
insert into orders values (11, 1, "Feb 14 2020 09:15:30", null, 50.00, null, 2.25, 3, 1, null,
    null, 9.50, 0.1900, 0x0A1B2C3E, null, null);
insert into orders values (12, 2, "Mar 3 2020 14:00:00", "Mar 10 2020 11:00:00", 250.50, 0.1,
    40.0, 2, 1, 9000000003, 7, 47.60, 0.1900, null, 0xCAFE, null);
insert into orders values (13, 4, "Aug 1 2021 08:00:00", null, 1999.99, 0.15, 310.75, 1, 2,
    9000000004, 1234567890123456789, 319.99, 0.1600, 0x0A1B2C40, 0xDEADBEEF, null)
go

insert into order_details values (10, 1, 'Hammer', 2, 50.00);
insert into order_details values (10, 2, 'Saw', 1, 50.00);
insert into order_details values (11, 1, 'Nails (box)', 5, 10.00);
insert into order_details values (12, 1, 'Ladder', 1, 250.50);
insert into order_details values (13, 1, 'Workbench', 1, 1499.99);
insert into order_details values (13, 2, 'Vice', 2, 250.00)
go

-- Every customer, with its orders when it has any.
create view customer_orders as
    select c.name, c.city, o.id, o.orderdate, o.amount
    from customers c, orders o
    where c.id *= o.custid
go

-- The orders of a customer (all customers for null) since a date.
create procedure getorders @custid int, @since datetime = "Jan 1, 2000" as
    select o.id, o.orderdate, o.amount, c.name
    from orders o, customers c
    where o.custid = c.id and (o.custid = @custid or @custid is null) and o.orderdate >= @since
    order by o.id
go

grant select on customers to public;
grant select on orders to public;
grant select on order_details to public;
grant select on customer_orders to public;
grant execute on getorders to public
go
