-- The tables of the game-event plug-ins' database, as the plug-ins create them.
CREATE TABLE gamelist (gameid INTEGER PRIMARY KEY, gamename TEXT, gamedisplayname TEXT, gameinstalled INTEGER);
CREATE TABLE eventlist (event TEXT, defaultmode TEXT);
CREATE TABLE gameeventlist (gameid INTEGER, event TEXT, enable INTEGER);
CREATE TABLE gameeventmodelist (gameid INTEGER, event TEXT, modeid TEXT);
CREATE TABLE modelist (modeid TEXT, modename TEXT, modelogo TEXT, defaultmode INTEGER, modetype INTEGER,
                       rgb INTEGER, ct INTEGER, bright INTEGER, cf TEXT);
