/* Monthly series of liquidations and payments (payrolls, utilities, services on contract) and the
   monthly payments of the extra-budgetary commitments, through the helper procedures of
   seed-050-execucao.sql, which are dropped at the end together with the order sequence numbers
   being set. */

/* PK, months (January first), amount, day of liquidation, day of payment, kind of document,
   account, first cheque (0: none), document kind, amount withheld, first invoice, series,
   sub-commitment offset */
EXECUTE PROCEDURE SEED_MENSAL (1, 'xxxxxxxxxxxx', 35000.00, 25, 28, 'FOLHA DE PAGAMENTO', '5987-0', 900101, '2', 3850.00);
EXECUTE PROCEDURE SEED_MENSAL (2, 'xxxxxxxxxxxx', 80000.00, 25, 28, 'FOLHA DE PAGAMENTO', '5987-0', 900201, '2', 8800.00);
EXECUTE PROCEDURE SEED_MENSAL (3, 'xxxxxxxxxxxx', 15000.00, 25, 28, 'GUIA DA PREVIDÊNCIA SOCIAL', '5987-0', 900301, '2');
EXECUTE PROCEDURE SEED_MENSAL (4, 'xxxxxxxxxxxx', 150000.00, 25, 28, 'FOLHA DE PAGAMENTO', '6012-3', 720101, '2', 16500.00);
EXECUTE PROCEDURE SEED_MENSAL (5, 'xxxxxxxxxx..', 9600.00, 12, 20, 'FATURA DE ENERGIA ELÉTRICA', '5987-0', 0, '2');
EXECUTE PROCEDURE SEED_MENSAL (6, 'xxxxxxxxxxxx', 20000.00, 25, 28, 'NOTA FISCAL DE SERVIÇO', '5987-0', 851001, '1', 0, 301, 'A');
/* No school transport in January and in the July recess; December's share was annulled. */
EXECUTE PROCEDURE SEED_MENSAL (7, '.xxxxx.xxxx.', 30000.00, 25, 28, 'NOTA FISCAL DE SERVIÇO', '6012-3', 721001, '1', 0, 1201, 'U');
EXECUTE PROCEDURE SEED_MENSAL (16, '..xxxxxxxxxx', 2000.00, 28, 28, 'RECIBO', '5987-0', 852001, '1');
EXECUTE PROCEDURE SEED_MENSAL (23, '......xxxxxx', 2000.00, 25, 28, 'NOTA FISCAL', '5987-0', 853001, '1', 0, 8801, '1');
EXECUTE PROCEDURE SEED_MENSAL (101, 'xxxxxxxxxxxx', 60000.00, 25, 28, 'FOLHA DE PAGAMENTO', '12001-5', 200101, '2', 6600.00);
EXECUTE PROCEDURE SEED_MENSAL (102, 'xxxxxxxxxxxx', 12500.00, 25, 28, 'GUIA DA PREVIDÊNCIA SOCIAL', '12001-5', 200201, '2');
EXECUTE PROCEDURE SEED_MENSAL (105, '..xxxxxxxxxx', 1500.00, 10, 15, 'FATURA DE TELEFONIA', '12001-5', 0, '2');
EXECUTE PROCEDURE SEED_MENSAL (201, 'xxxxxxxxxxxx', 45000.00, 25, 28, 'FOLHA DE PAGAMENTO', '13502-9', 500101, '2', 4950.00);
EXECUTE PROCEDURE SEED_MENSAL (203, '.xxxxx......', 4000.00, 28, 28, 'RECIBO', '13502-9', 501001, '1');

/* Extra-budgetary payments: on the 20th the INSS withheld in the month before (in January the
   December 2012 payroll's, carried in the opening balance), from the account that paid the
   payroll; the chamber's monthly share on the 20th, the health fund's transfer on the 10th. */
EXECUTE PROCEDURE SEED_MENSAL (28, 'xxxxxxxxxxxx', 12650.00, 0, 20, NULL, '5987-0', 0, '2');
EXECUTE PROCEDURE SEED_MENSAL (28, 'xxxxxxxxxxxx', 16500.00, 0, 20, NULL, '6012-3', 0, '2', 0, NULL, NULL, 12);
EXECUTE PROCEDURE SEED_MENSAL (108, 'xxxxxxxxxxxx', 6600.00, 0, 20, NULL, '12001-5', 0, '2');
EXECUTE PROCEDURE SEED_MENSAL (209, 'xxxxxxxxxxxx', 4950.00, 0, 20, NULL, '13502-9', 0, '2');
EXECUTE PROCEDURE SEED_MENSAL (29, 'xxxxxxxxxxxx', 90000.00, 0, 20, NULL, '5987-0', 860001, '2');
EXECUTE PROCEDURE SEED_MENSAL (30, 'xxxxxxxxxxxx', 58500.00, 0, 10, NULL, '5987-0', 870001, '2');

/* April's accounting fee went to a wrong account: reversed in May and paid again by a new
   order. */
EXECUTE PROCEDURE SEED_ESTORNA (16, 20, 2, 2, '2013-05-03', 2000.00, 16, 2);
EXECUTE PROCEDURE SEED_PAGA (16, 21, 2, '2013-05-06', 2000.00, '5987-0', '852020');

/* Each entity numbers its orders in payment-date order. */
UPDATE ORDPAG O SET ORDPGSEQ = (
  SELECT COUNT(*) FROM ORDPAG X
  WHERE X.EMPRESA = O.EMPRESA AND (X.DTPAG < O.DTPAG OR (X.DTPAG = O.DTPAG AND X.ORDPG <= O.ORDPG)));
UPDATE RATEIO_PAGAMENTO R SET ORDPGSEQ = (
  SELECT O.ORDPGSEQ FROM ORDPAG O WHERE O.ORDPG = R.ORDPG AND O.EMPRESA = R.EMPRESA);

COMMIT;

DROP PROCEDURE SEED_MENSAL;
DROP PROCEDURE SEED_ESTORNA;
DROP PROCEDURE SEED_PAGA;
DROP PROCEDURE SEED_LIQUIDA;
COMMIT;
