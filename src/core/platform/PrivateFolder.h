#pragma once

#include <QString>

// A folder of this user's own that nobody else can read, write or redirect: where the
// program keeps what it downloads, the live view's snapshots and the photos staged for a
// share. It lives in the user's own cache location, never in the temporary folder every
// user of the computer shares, and it is made and checked without a window for another
// local user to plant a link in: made with this user's access alone in one step, then
// opened without following a link and checked through that handle (a folder, this user's,
// closed to others).
class PrivateFolder {
public:
    // The folder `name` in this user's cache location (not made).
    static QString inCache(const QString &name);

    // Makes `path` if it is missing (its parents too) and checks it as above, closing it to
    // others if it is this user's but open. Empty when the folder can be used, else why
    // not.
    static QString prepare(const QString &path);
};
