-- Rows for the store's tests, on top of overwolf_schema.sql.
-- 101 has own choices (one naming a mode that does not exist) and a repeated event row;
-- 102 has two choice rows for one event and an event whose default mode is missing;
-- 103 has no events; 104 has quotes and a semicolon in its names.
INSERT INTO gamelist VALUES (101, 'league:legends', 'League: Legends', 1);
INSERT INTO gamelist VALUES (102, 'strike', 'Counter/Strike', 0);
INSERT INTO gamelist VALUES (103, 'quiet', 'No Events', 1);
INSERT INTO gamelist VALUES (104, 'dragon', 'Dragon''s Lair', 0);

INSERT INTO eventlist VALUES ('kill', 'red');
INSERT INTO eventlist VALUES ('death', 'blue');
INSERT INTO eventlist VALUES ('victory', 'flow');
INSERT INTO eventlist VALUES ('kill', 'warm');
INSERT INTO eventlist VALUES ('bomb', 'nowhere');
INSERT INTO eventlist VALUES ('it''s "on"; --', 'red');

INSERT INTO gameeventlist VALUES (101, 'kill', 1);
INSERT INTO gameeventlist VALUES (101, 'death', 0);
INSERT INTO gameeventlist VALUES (101, 'victory', 1);
INSERT INTO gameeventlist VALUES (101, 'kill', 0);
INSERT INTO gameeventlist VALUES (102, 'kill', 1);
INSERT INTO gameeventlist VALUES (102, 'bomb', 1);
INSERT INTO gameeventlist VALUES (104, 'it''s "on"; --', 0);

INSERT INTO gameeventmodelist VALUES (101, 'death', 'warm');
INSERT INTO gameeventmodelist VALUES (101, 'victory', 'gone');
INSERT INTO gameeventmodelist VALUES (102, 'kill', 'blue');
INSERT INTO gameeventmodelist VALUES (102, 'kill', 'warm');

INSERT INTO modelist VALUES ('red', 'Red', 'mode_red', 1, 1, 16711680, 0, 80, '');
INSERT INTO modelist VALUES ('blue', 'Blue', 'mode_blue', 0, 1, 255, 0, 60, '');
INSERT INTO modelist VALUES ('warm', 'Warm', 'mode_warm', 0, 2, 0, 2700, 70, '');
INSERT INTO modelist VALUES ('flow', 'Flow', 'mode_flow', 0, 3, 0, 0, 0, '0,1,500,1,16711680,100,500,2,2700,80');
INSERT INTO modelist VALUES ('off', 'Off', '', 0, 5, 0, 0, 0, '');
INSERT INTO modelist VALUES ('blue', 'Deep Blue', 'mode_deepblue', 0, 1, 139, 0, 40, '');
