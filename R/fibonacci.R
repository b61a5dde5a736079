fibonacci <- function(n) .Call(`_Tarnwick_fibonacci`, n)
