/* Computes the selectivity of every index, as a database restored from a backup has it (the
   restore builds each index over its rows); a database that grew from empty keeps the 0 its
   indexes got when they were created on empty tables, until someone asks for them. */

SET TERM ^;
EXECUTE BLOCK AS
  DECLARE NOME VARCHAR(63);
BEGIN
  FOR SELECT TRIM(RDB$INDEX_NAME) FROM RDB$INDICES ORDER BY RDB$INDEX_NAME INTO :NOME DO
    EXECUTE STATEMENT 'SET STATISTICS INDEX "' || REPLACE(NOME, '"', '""') || '"';
END^
SET TERM ;^
COMMIT;
