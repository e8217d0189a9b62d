#include "StartPage.h"

#include "Connection.h"
#include "DefaultUser.h"
#include "PageDocument.h"
#include "PageHost.h"
#include "Statement.h"

void StartPageLoad(PageDocument& document) {
    if (PageHost* host = PageHost::ActiveView())
        host->SetMainTitle(" Korvel");

    // A connection of its own: the start page is not a cursor and keeps nothing between loads.
    EnvHandle environment;
    ConnectionHandle connection;
    StatementHandle main;
    Connect(environment, connection, main);
    qint64 users = 0;
    {
        CStatement count = CStatement::OpenOn(connection.Get());
        users = count.ScalarInt("Select count(*) from UserDB").value_or(0);
    }
    if (users <= 0 && InsertDefaultUser(connection.Get(), DefaultUser::Name))
        users = 1;
    Disconnect(environment, connection, main);

    document.SetInnerText("userNos", QString::number(std::max<qint64>(users, 0)));
}
