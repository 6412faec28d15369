-- The prepared database the app carries; its working copy is made from it on first use.
PRAGMA user_version = 3;

-- lastSeenRemoteId is the highest remote attempt id the user has been sent and has handled; an
-- older copy gains it as the last column, as here, so that both have the same schema.
CREATE TABLE users (
    id INTEGER PRIMARY KEY,
    remoteId INTEGER NOT NULL,
    firstName TEXT NOT NULL DEFAULT '',
    lastName TEXT NOT NULL DEFAULT '',
    username TEXT NOT NULL DEFAULT '',
    password TEXT NOT NULL DEFAULT '',
    userDeviceId INTEGER NOT NULL DEFAULT -1,
    testGroupDescription TEXT NOT NULL DEFAULT '',
    lastSyncDate INTEGER NOT NULL DEFAULT 0,
    lastSeenRemoteId INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX users_remoteId ON users (remoteId);
CREATE INDEX users_username ON users (username);

-- One row per user and clip: the summary of the clip's latest attempt.
CREATE TABLE userVideos (
    id INTEGER PRIMARY KEY,
    userId INTEGER NOT NULL,
    testModeVideoId INTEGER NOT NULL,
    lastScore INTEGER NOT NULL DEFAULT 0,
    lastClicks TEXT NOT NULL DEFAULT '',
    lastHasCheated BOOLEAN NOT NULL DEFAULT 0,
    lastAttemptDate INTEGER NOT NULL DEFAULT 0
);
CREATE UNIQUE INDEX userVideos_userId_testModeVideoId ON userVideos (userId, testModeVideoId);

-- Every attempt; userVideoId is -1 for an attempt made here whose user has no row for the clip.
CREATE TABLE userVideoAttempts (
    id INTEGER PRIMARY KEY,
    userVideoId INTEGER NOT NULL,
    score INTEGER NOT NULL,
    clicks TEXT NOT NULL DEFAULT '',
    hasCheated BOOLEAN NOT NULL DEFAULT 0,
    attemptDate INTEGER NOT NULL,
    remoteId INTEGER NOT NULL DEFAULT -1,
    hasBeenUploaded INTEGER NOT NULL DEFAULT 0
);
-- The latest attempt of a clip: greatest date, then first stored.
CREATE INDEX userVideoAttempts_latest ON userVideoAttempts (userVideoId, attemptDate);
-- The attempts still to send.
CREATE INDEX userVideoAttempts_remoteId ON userVideoAttempts (userVideoId, remoteId, hasBeenUploaded);

-- Added in version 2 (a working copy of version 1 is brought up to it when opened): the mock
-- tests, kept on the device only, and their clips in the order played.
CREATE TABLE mockTests (
    id INTEGER PRIMARY KEY,
    userId INTEGER NOT NULL,
    testDate INTEGER NOT NULL,
    testGroupDescription TEXT NOT NULL DEFAULT '',
    totalScore INTEGER NOT NULL,
    maxScore INTEGER NOT NULL,
    passMark INTEGER NOT NULL,
    passed BOOLEAN NOT NULL
);
CREATE INDEX mockTests_userId ON mockTests (userId, testDate);
CREATE TABLE mockTestClips (
    mockTestId INTEGER NOT NULL,
    position INTEGER NOT NULL,
    testModeVideoId INTEGER NOT NULL,
    attemptId INTEGER NOT NULL,
    score INTEGER NOT NULL,
    hasCheated BOOLEAN NOT NULL,
    PRIMARY KEY (mockTestId, position)
);
